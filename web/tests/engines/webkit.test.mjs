// The smoke suite in WebKit, the engine of Safari (WebKitGTK's MiniBrowser under Xvfb).
import { smokeSuite } from "./smoke.mjs";

smokeSuite("webkit", "WebKit");
