/*
 * Injects failures into saves. FailingFileSystem counts its own create, rename and folder-sync
 * calls, and wraps every file it creates in a FailingSaveFile that asks it before each write,
 * finish, sync and close, so all these operations share one counter. When nextFails says an
 * operation is to fail, the wrapper or the system returns the failure value without calling the
 * real file system. The wrapper then remembers that it failed, so errorText reports the injected
 * message instead of the real file's.
 */
#include "tests/support/failing_file_system.h"

#include <utility>

namespace penwick::testing {

namespace {

// Passes every operation of a file to the real one unless the failing file
// system says this one is to fail.
class FailingSaveFile final : public SaveFile {
  public:
    FailingSaveFile(std::unique_ptr<SaveFile> real, FailingFileSystem& owner)
        : real_(std::move(real)), owner_(owner) {}

    int32_t write(const void* data, int32_t length) override {
        if (owner_.nextFails()) return injected(-1);
        return real_->write(data, length);
    }
    bool finish() override { return owner_.nextFails() ? injected(false) : real_->finish(); }
    bool sync() override { return owner_.nextFails() ? injected(false) : real_->sync(); }
    bool close() override { return owner_.nextFails() ? injected(false) : real_->close(); }
    std::string errorText() const override {
        return injected_ ? FailingFileSystem::kInjectedError : real_->errorText();
    }

  private:
    // Sets the flag for good, so errorText keeps giving kInjectedError even after later operations
    // succeed on the real file.
    template <typename T>
    T injected(T result) {
        injected_ = true;
        return result;
    }

    std::unique_ptr<SaveFile> real_;
    FailingFileSystem& owner_;
    // Stays false until the first injected failure on this file.
    bool injected_ = false;
};

}  // namespace

FailingFileSystem::FailingFileSystem(int64_t failAt, Mode mode, SaveFileSystem& real)
    : failAt_(failAt), mode_(mode), real_(real) {}

// With failAt 3 in Once mode, only the third operation fails. In Persistent mode the third and
// every later one fail. A failAt of 0 or less never fails. The counter also advances when nothing
// fails, and that is what operationCount reports.
bool FailingFileSystem::nextFails() {
    ++count_;
    const bool fails =
        failAt_ > 0 && (count_ == failAt_ || (mode_ == Mode::Persistent && count_ > failAt_));
    if (fails) ++failures_;
    return fails;
}

std::unique_ptr<SaveFile> FailingFileSystem::createTemporary(const std::string& target,
                                                             SaveCompression compression,
                                                             std::string& path,
                                                             std::string& error) {
    if (nextFails()) {
        error = kInjectedError;
        return nullptr;
    }
    auto real = real_.createTemporary(target, compression, path, error);
    if (!real) return nullptr;
    // The wrapper keeps a reference to this system, so it must not outlive it.
    return std::make_unique<FailingSaveFile>(std::move(real), *this);
}

bool FailingFileSystem::rename(const std::string& from, const std::string& to, std::string& error) {
    if (nextFails()) {
        error = kInjectedError;
        return false;
    }
    return real_.rename(from, to, error);
}

bool FailingFileSystem::syncFolder(const std::string& folder, std::string& error) {
    if (nextFails()) {
        error = kInjectedError;
        return false;
    }
    return real_.syncFolder(folder, error);
}

}  // namespace penwick::testing
