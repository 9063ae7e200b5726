#pragma once
// The archive's answers to the modules below it (services/Archive.h); the program installs them.

class Archive;

Archive& archiveService();
