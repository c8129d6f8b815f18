#include "calc/batch/xlsx_library.h"

#include <dlfcn.h>

namespace {

// Each function's address by its name; false naming the first missing.
template <class F>
bool find(void* handle, const char* name, F& function, std::string& why) {
    function = reinterpret_cast<F>(::dlsym(handle, name));
    if (!function) why = std::string(AMORTA_XLSXWRITER_LIBRARY) + " has no " + name;
    return function != nullptr;
}

bool load(XlsxLibrary& x, std::string& why) {
    void* handle = ::dlopen(AMORTA_XLSXWRITER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = ::dlerror();
        why = error ? error : AMORTA_XLSXWRITER_LIBRARY ": cannot be loaded";
        return false;
    }
#define FIND(name) find(handle, #name, x.name, why)
    return FIND(workbook_new_opt) && FIND(workbook_add_format) && FIND(workbook_add_worksheet) &&
           FIND(workbook_close) && FIND(format_set_bold) && FIND(format_set_num_format) &&
           FIND(worksheet_set_column) && FIND(worksheet_write_string) && FIND(worksheet_write_number) &&
           FIND(worksheet_write_formula_num) && FIND(worksheet_freeze_panes) && FIND(lxw_strerror);
#undef FIND
}

}  // namespace

const XlsxLibrary* xlsx_library(std::string& why) {
    static XlsxLibrary library{};
    static std::string failure;
    static const bool loaded = load(library, failure);
    if (!loaded) why = failure;
    return loaded ? &library : nullptr;
}
