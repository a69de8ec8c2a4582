/*
 * Fills the process's version record once from the version macros the build defines. Compilation
 * stops when they are missing.
 */
#include "framework/platform/version.h"

#include "framework/text/format.h"

#ifndef PENWICK_VERSION_MAJOR
#error "the build passes the project version"
#endif

namespace penwick {

const VersionRecord& versionRecord() {
    // The lambda runs only on the first call, and C++ makes that static initialisation
    // thread-safe.
    static const VersionRecord record = [] {
        VersionRecord r;
        // Both from the project's version (CMakeLists.txt), the one place
        // it is kept.
        r.company = "Corvana";
        r.fileDescription = "Penwick";
        // For example, a version of 2.3.1 gives "2, 3, 1, 0" here and "2.3.1" as the product
        // version.
        r.fileVersion = format("%d, %d, %d, 0", PENWICK_VERSION_MAJOR, PENWICK_VERSION_MINOR,
                               PENWICK_VERSION_PATCH);
        r.internalName = "penwick";
        r.fileName = "penwick";
        r.productName = "Penwick";
        r.productVersion =
            format("%d.%d.%d", PENWICK_VERSION_MAJOR, PENWICK_VERSION_MINOR, PENWICK_VERSION_PATCH);
        return r;
    }();
    return record;
}

bool versionRead() {
    return true;
}

}  // namespace penwick
