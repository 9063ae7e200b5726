/*
 * Reads back what a print job left behind and sets up the surroundings it runs in. PrintFolder and
 * StandInLp change the environment variables TARVO_PRINT and PATH for their lifetime and put the
 * earlier values back, so their scopes have to nest. The reading helpers return false or an empty
 * result on failure and leave it to the test to notice.
 */
#include "hpprinter/PrintedFiles.h"

#include "platform/printkit/PrintKit.h"

#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>

bool PngPicture::isInk(int x, int y) const
{
    // Ink is a dot dark in all three channels, so pure red counts as paper. x and y must lie
    // inside the picture.
    const uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return p[0] < 128 && p[1] < 128 && p[2] < 128;
}

bool readPng(const std::string& path, PngPicture& out)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return false;
    // Set before PNG_IMAGE_SIZE, which counts bytes by the format; libpng then converts a grey
    // picture to 3 bytes a dot.
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

std::string runTool(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[4096];
        std::size_t n = 0;
        while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0)
            text.append(chunk, n);
        pclose(pipe);
    }
    return text;
}

std::vector<std::string> filesIn(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir))
            if (std::string(e->d_name).rfind(prefix, 0) == 0)
                names.push_back(e->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

PrintFolder::PrintFolder()
{
    if (const char* saved = std::getenv("TARVO_PRINT")) {
        mSaved = saved;
        mHadSaved = true;
    }
    setenv("TARVO_PRINT", mDir.path().c_str(), 1);
}

PrintFolder::~PrintFolder()
{
    // An open document ends while TARVO_PRINT still names this folder and mDir still exists.
    apdk::endDocument();
    apdk::setSpoolerDestination("");
    if (mHadSaved)
        setenv("TARVO_PRINT", mSaved.c_str(), 1);
    else
        unsetenv("TARVO_PRINT");
}

StandInLp::StandInLp(const PrintFolder& folder) : record(folder.file("lp-arguments"))
{
    const std::string bin = folder.file("bin");
    mkdir(bin.c_str(), 0700);
    {
        // The inner block closes the script before it can be run. The script rewrites the record
        // at each run, so the last arguments stand.
        std::ofstream lp(bin + "/lp");
        lp << "#!/bin/sh\necho \"$@\" > '" << record << "'\n";
    }
    chmod((bin + "/lp").c_str(), 0700);
    mSavedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", (bin + ":" + mSavedPath).c_str(), 1);
}

StandInLp::~StandInLp() { setenv("PATH", mSavedPath.c_str(), 1); }

std::string StandInLp::arguments() const
{
    std::ifstream in(record);
    std::string line;
    std::getline(in, line);
    return line;
}
