/*
 * Lists a folder using POSIX opendir, readdir and stat, keeping the names that match the pattern's
 * last part by wildcard. nthFile builds on listFiles: it drops the folders, indexes from either
 * end and puts the pattern's folder back in front.
 */
#include "framework/platform/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "framework/text/matching.h"
#include "framework/text/path_names.h"

namespace penwick {

namespace {

// The folder part of a pattern (with its final "/"), "./" when there is none.
std::string folderPart(std::string_view pattern) {
    // Both '/' and '\' count as separators. Backslashes become '/' so that opendir accepts the
    // folder.
    std::size_t cut = pattern.find_last_of("/\\");
    if (cut == std::string_view::npos) return "./";
    std::string folder(pattern.substr(0, cut + 1));
    for (char& c : folder)
        if (c == '\\') c = '/';
    return folder;
}

// Keeps the folder as the caller wrote it, "" for a bare pattern.
std::string givenFolder(std::string_view pattern) {
    std::size_t cut = pattern.find_last_of("/\\");
    // A bare pattern gets no "./", so nthFile("*.wnk", 0) answers a bare name.
    return cut == std::string_view::npos ? std::string() : folderPart(pattern);
}

}  // namespace

std::vector<FileEntry> listFiles(std::string_view pattern) {
    std::vector<FileEntry> entries;
    std::string folder = folderPart(pattern);
    std::string_view namePattern = fileNameOf(pattern);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return entries;
    while (const dirent* d = ::readdir(dir.get())) {
        std::string_view name = d->d_name;
        if (name == "." || name == "..") continue;
        if (!wildcardMatch(name, namePattern)) continue;
        FileEntry entry;
        entry.name = ktString(name);
        struct stat info {};
        // When stat fails, the entry keeps its defaults: not a folder, size 0 and modified 0. stat
        // follows symbolic links.
        if (::stat((folder + std::string(name)).c_str(), &info) == 0) {
            entry.isFolder = S_ISDIR(info.st_mode);
            // An entry counts as read-only when no one (owner, group or others) has a write bit.
            entry.isReadOnly = (info.st_mode & 0222) == 0;
            // st_mtim holds seconds and nanoseconds, which are joined into one fractional number
            // of seconds.
            entry.modified = double(info.st_mtim.tv_sec) + double(info.st_mtim.tv_nsec) * 1e-9;
            entry.size = info.st_size;
        }
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const FileEntry& a, const FileEntry& b) { return a.name.view() < b.name.view(); });
    return entries;
}

ktString nthFile(std::string_view pattern, int i) {
    std::vector<FileEntry> entries = listFiles(pattern);
    std::erase_if(entries, [](const FileEntry& e) { return e.isFolder; });
    int count = int(entries.size());
    // For example, -1 becomes count - 1, the last file.
    if (i < 0) i += count;
    if (i < 0 || i >= count) return {};
    ktString result(givenFolder(pattern));
    return result.append(entries[std::size_t(i)].name);
}

}  // namespace penwick
