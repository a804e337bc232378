/*
 * Makes folders, replaces files whole and reads them back. A write makes the parent folder, fills
 * a ".new" file in that folder, forces it to the disk and renames it over PATH; a failing step
 * ends the write before the rename can touch the old file.
 */
#include "SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

bool MakeDirectories(const std::string& directory)
{
    if (directory.empty())
        return false;
    std::string path = directory[0] == '/' ? "/" : "";
    std::stringstream parts(directory);
    // Splitting at '/' gives an empty part for the leading slash and for doubled ones, and those
    // are skipped: "/a//b" makes "/a/" and then "/a/b/".
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty())
            continue;
        path += part + "/";
        if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST above doesn't tell a folder from another kind of file, so the result rests on what
    // stands at DIRECTORY in the end.
    struct stat st {};
    return stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ParentOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string& error)
{
    const std::string folder = ParentOf(path);
    if (!MakeDirectories(folder)) {
        error = "cannot make the folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    const std::string fresh = path + ".new";
    FILE* f = std::fopen(fresh.c_str(), "wb");
    if (!f) {
        error = "cannot write " + fresh + ": " + std::strerror(errno);
        return false;
    }
    bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0 && fsync(fileno(f)) == 0;
    // Kept before fclose and remove, which may overwrite errno.
    int why = errno;
    if (std::fclose(f) != 0 && written) {
        written = false;
        why = errno;
    }
    if (!written) {
        error = "cannot write " + fresh + ": " + std::strerror(why);
        std::remove(fresh.c_str());
        return false;
    }
    // Both names lie in one folder, so rename swaps the file in one step and a reader finds either
    // the old bytes or the new.
    if (std::rename(fresh.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        std::remove(fresh.c_str());
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    bytes = text.str();
    return true;
}
