/*
 * Builds the " (i of n)" text for a page and caches it with the page, the book folder and the
 * folder's modification time. textFor lists the folder again only when one of the three differs
 * from the last call. placeOf accepts only a page that lies directly in the book and finds it
 * among the pages in the order of paging.
 */
#include "app/page_place.h"

#include <sys/stat.h>

#include <vector>

#include "app/page_order.h"
#include "framework/text/format.h"
#include "framework/text/path_names.h"

namespace penwick {

namespace {

// -1 when the folder cannot be asked: nothing is listed then.
std::int64_t changeStamp(const std::string& folder) {
    struct stat s {};
    if (folder.empty() || stat(folder.c_str(), &s) != 0) return -1;
    // Seconds and nanoseconds of the modification time joined into nanoseconds.
    return std::int64_t(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec;
}

std::string placeOf(const std::string& page, const std::string& book) {
    const std::string_view name = fileNameOf(page);
    // The page must be exactly the book, "/" and its file name; a page in a folder inside the book
    // fails the length test.
    if (page.empty() || book.empty() || page.size() != book.size() + 1 + name.size() ||
        page.compare(0, book.size(), book) != 0 || page[book.size()] != '/')
        return {};
    const std::vector<std::string> pages = pagesInOrder(book, ".wnk");
    const std::size_t index = indexOfPage(pages, name);
    if (index == pages.size()) return {};
    return format(" (%d of %d)", int(index + 1), int(pages.size())).c_str();
}

}  // namespace

const std::string& PagePlace::textFor(const std::string& page, const std::string& book) {
    const std::int64_t stamp = changeStamp(book);
    if (page != page_ || book != book_ || stamp != bookStamp_) {
        page_ = page;
        book_ = book;
        bookStamp_ = stamp;
        // A folder that cannot be asked gives empty text, and that empty text is kept until the
        // page, the book or the stamp changes.
        text_ = stamp < 0 ? std::string() : placeOf(page, book);
    }
    return text_;
}

}  // namespace penwick
