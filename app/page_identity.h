#pragma once
// What tells one state of a page's file from another: its device, inode,
// size and modification time to the nanosecond. Another program that
// replaces the file (a second window, a sync tool, a restored backup)
// changes at least one of them, so a page is never saved over a file that
// changed since this program read or wrote it. Only a file rewritten in
// place, to the same size, within one tick of the file system's clock keeps
// all of them; for a file that young the bytes' checksum is kept too.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/save_file_system.h"

namespace penwick {

struct PageIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    // The CRC-32 of the bytes, for a file modified so recently that a
    // rewrite could still keep its time; none otherwise.
    std::optional<std::uint32_t> bytesChecksum;
};

// The identity of the file at `path` (through a link, as a save replaces
// what the link points to); none when there is no such file.
std::optional<PageIdentity> identityOf(const std::string& path);

// The file at `path` is no longer the one `known` describes. A file that is
// gone has not changed in this sense: saving there writes no one's page.
bool changedSince(const std::string& path, const PageIdentity& known);

// The files of a save that replaces a page only while it is still the file
// `known` describes: the check is made again just before the rename, as
// another program may have replaced the page while the save wrote and
// flushed, and the identity the page has afterwards is that of the file
// renamed into place, not of whatever lies there a moment later.
class IdentityCheckedFiles : public SaveFileSystem {
  public:
    IdentityCheckedFiles(SaveFileSystem& files, std::optional<PageIdentity> known)
        : files_(files), known_(std::move(known)) {}

    // The rename was refused: the page had changed.
    bool changedDuringSave() const { return changed_; }
    // The identity of the file the save put in place; none before.
    const std::optional<PageIdentity>& written() const { return written_; }

    std::unique_ptr<SaveFile> createTemporary(const std::string& target,
                                              SaveCompression compression, std::string& path,
                                              std::string& error) override {
        return files_.createTemporary(target, compression, path, error);
    }
    bool rename(const std::string& from, const std::string& to, std::string& error) override;
    bool syncFolder(const std::string& folder, std::string& error) override {
        return files_.syncFolder(folder, error);
    }
    void remove(const std::string& path) override { files_.remove(path); }
    void removeStale(const std::string& folder) override { files_.removeStale(folder); }

  private:
    SaveFileSystem& files_;
    std::optional<PageIdentity> known_;
    std::optional<PageIdentity> written_;
    bool changed_ = false;
};

}  // namespace penwick
