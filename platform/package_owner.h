// Which installed package owns a file: the package manager's own record of
// the files it put in place (dpkg-query -S, the first dpkg-query in PATH).
#pragma once

#include <string>

// The names of the packages whose files include path, as the package
// manager lists them ("amorta", or "a, b" when several share it); the path
// is looked up as given (when absolute) and as the file it leads to through
// symbolic links. 0 with *package "" when no package owns it or there is no
// package manager of this kind; else the errno value of running it.
int package_owning(const std::string& path, std::string* package);
