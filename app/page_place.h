#pragma once
// Where the open page stands among the pages of the Sketchbook, for the
// title: " (12 of 340)". The main window asks at every idle pass, so the
// folder is listed again only when it changed (a page added, removed or
// renamed changes its time) or another page opened.

#include <cstdint>
#include <string>

namespace penwick {

class PagePlace {
  public:
    // " (i of n)" for `page` when it lies in `book` itself (not in a folder
    // inside it) and among its pages in the order of paging; empty
    // otherwise (a page elsewhere, a new page, a page not yet written).
    const std::string& textFor(const std::string& page, const std::string& book);

  private:
    std::string page_;
    std::string book_;
    std::int64_t bookStamp_ = -1;  // the folder's time of change, in ns
    std::string text_;
};

}  // namespace penwick
