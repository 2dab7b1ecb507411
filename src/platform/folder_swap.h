// The folder-level steps of replacing many files at once: flushing a written
// file through to the disk, swapping two folders, and listing and removing a
// folder's tree (syncFolder in native_file.h makes new names durable). Paths
// are UTF-8.
#pragma once

#include <string>
#include <vector>

namespace kx {

// Writes the data of file path through to the disk (fsync, FlushFileBuffers).
// False with errno set.
bool syncFile(const std::string& path);

// Puts folder from in place of folder to, and to's old folder in from's
// place; when to is missing, from is renamed to it. Both lie on one volume.
// Linux swaps in one step. Elsewhere (or where the file system cannot swap)
// it takes three renames through from + ".old", and a failed step undoes the
// ones before it, so on failure both folders are where they were (should only
// the last rename fail, the old folder is left at from + ".old"). Fails
// (errno EWOULDBLOCK or EACCES on Windows) when files in to are held open by
// a program that keeps them from being moved.
bool swapFolders(const std::string& from, const std::string& to);

// The names of the entries of folder path; empty when it cannot be read.
std::vector<std::string> folderEntries(const std::string& path);

// Removes path and everything under it. True when nothing is left of it.
bool removeTree(const std::string& path);

}  // namespace kx
