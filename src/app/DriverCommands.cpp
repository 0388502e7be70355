#include "app/Driver.h"
#include "services/SimulatedAdStatics.h"

namespace mr {

void AddGameCommands(Driver& driver) {
    // How the next rewarded videos end, in every simulated ad network and plug-in.
    driver.AddCommand("ad", [&driver](const std::vector<std::string>& a, const std::string&, std::string& err) {
        using Outcome = SimulatedAdStatics::Outcome;
        const std::string word = a.size() == 1 ? a[0] : "";
        if (word != "success" && word != "fail" && word != "none") {
            err = "ad takes success, fail or none";
            return false;
        }
        driver.App().Context().process.Get<SimulatedAdStatics>().next =
            word == "success" ? Outcome::Success : (word == "fail" ? Outcome::Fail : Outcome::None);
        return true;
    });
}

}  // namespace mr
