#pragma once
// A save file system that fails on purpose, for the tests of safeSave and of
// every caller of it: each of them must leave the old file as it was
// whichever file operation fails.

#include <cstdint>
#include <memory>
#include <string>

#include "model/save_file_system.h"

namespace penwick::testing {

// Wraps another file system and makes its Nth operation fail (counting from 1:
// creating the file, each write, finish, sync, close, rename, folder sync),
// either once or from then on. Removing files never fails and is not counted.
// With failAt 0 nothing fails, and operationCount() says how many operations
// a save takes.
class FailingFileSystem final : public SaveFileSystem {
  public:
    enum class Mode { Once, Persistent };
    FailingFileSystem(int64_t failAt, Mode mode, SaveFileSystem& real = systemFileSystem());

    std::unique_ptr<SaveFile> createTemporary(const std::string& target,
                                              SaveCompression compression, std::string& path,
                                              std::string& error) override;
    bool rename(const std::string& from, const std::string& to, std::string& error) override;
    bool syncFolder(const std::string& folder, std::string& error) override;
    void remove(const std::string& path) override { real_.remove(path); }
    void removeStale(const std::string& folder) override { real_.removeStale(folder); }

    // Counts one operation and says whether it is to fail.
    bool nextFails();
    int64_t operationCount() const { return count_; }
    int64_t failureCount() const { return failures_; }

    static constexpr const char* kInjectedError = "injected failure";

  private:
    int64_t failAt_;
    Mode mode_;
    SaveFileSystem& real_;
    int64_t count_ = 0;
    int64_t failures_ = 0;
};

}  // namespace penwick::testing
