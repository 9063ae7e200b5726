#pragma once
// With TARVO_LOG_TEXT_CUTS set, each text the font layer draws with fewer characters than it has
// (a one-line text wider than its box, a wrapped text with more lines than its box holds) is
// logged once: "Text cut: <<text>> N of M characters in W pixels". What an operator would read
// as a cut word becomes a line a scenario can wait for, in any language.

// Starts the watch when the variable is set; stopTextCutLog ends it.
void startTextCutLog();
void stopTextCutLog();
