// Writing the station's own files so that a crash or a full disk never
// leaves half a file: the bytes go to a new file beside the old one, are
// flushed to the disk, and the new file then replaces the old one.
#pragma once

#include <string>

// Makes DIRECTORY and its missing parents (mode 0700); true when it exists.
bool MakeDirectories(const std::string& directory);
// The folder of PATH ("." for a bare name).
std::string ParentOf(const std::string& path);
// Writes BYTES to PATH as above, making its folder when missing. False with
// ERROR when it failed; the old file is then unchanged.
bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string& error);
// The whole file at PATH into BYTES; false when it cannot be opened.
bool ReadWholeFile(const std::string& path, std::string& bytes);
