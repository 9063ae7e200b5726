#pragma once
// The video library on the command bus, third in the start-up order: the video setup page's,
// the options window's and the video windows' commands. A command whose handler is not built yet
// has a placeholder that logs its name and answers 0.

void registerVideoLibrary();
