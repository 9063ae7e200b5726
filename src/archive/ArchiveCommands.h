#pragma once
// The archive's handlers of the archive commands that the video library lists: registered at
// start-up before that library, so that theirs are the entries found; and the print-image step
// kind for the program loader.

void registerArchiveCommands();
