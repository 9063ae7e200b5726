#pragma once
// The English table is built at every start: it is the fallback of every lookup.

// Initialises the list held by gEnglishText and inserts every key of the English table once.
void loadEnglishText();
