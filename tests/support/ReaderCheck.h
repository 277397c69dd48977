// Reads text projects back the way the command line does and answers what
// the reader said about them: the check that written projects read cleanly.
#pragma once

#include <string>

// What the text reader printed while reading the file (warnings, notes),
// or a line saying the file could not be read. Empty for a clean read.
std::string ReaderMessages(const std::string& path);
// ReaderMessages of every "*.opt" file in the directory, each line prefixed
// with its file; also the number of files read in *files when given.
std::string ReaderMessagesInDir(const std::string& dir, int* files = nullptr);
