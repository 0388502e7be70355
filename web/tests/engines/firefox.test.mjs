// The smoke suite in Firefox ESR, through its WebDriver BiDi port.
import { smokeSuite } from "./smoke.mjs";

smokeSuite("firefox", "Firefox");
