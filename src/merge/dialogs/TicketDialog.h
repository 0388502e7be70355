#pragma once
#include <string>

#include "merge/dialogs/DialogFrame.h"

namespace mr {

class MergePanel;

// The ticket refill (panel "adsGetTicketPanel"): a rewarded video (type code 5) fills today's
// Endless plays to 3 or Battle plays to 5. Offered by a mode button with no plays left.
class TicketDialog : public DialogFrame {
  public:
    TicketDialog(GameContext& ctx, MergePanel& board);

    // Opens the refill of the Endless (true) or Battle tickets (ShowAdsGetTicketPanel).
    void Open(bool isEndless);

    // --- Button handlers
    void ButtonAdsToGetTicket();
    void HideAdsGetTicketPanel() { Hide(); }
    // The video was watched.
    void AdsToGetTicketSuccess();

    struct View {
        bool endless;        // the refill is for Endless (else Battle)
        std::string ticket;  // the ticket's picture
        std::string count;   // "x 3"
    };
    View Shown() const;

  private:
    MergePanel& board_;
    ui::Sprite* ticketIcon_ = nullptr;
    ui::Label* ticketNumLabel_ = nullptr;
    bool isEndlessTicket_ = true;
};

}  // namespace mr
