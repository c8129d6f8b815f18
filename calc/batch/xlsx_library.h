// libxlsxwriter, loaded the first time a workbook is written rather than
// when the program starts: with its zip and crypto libraries it would
// almost double the calculator's memory at the entry screen, which never
// needs it. The functions the workbook writer calls, typed as the
// library's header declares them.
#pragma once

#include <xlsxwriter.h>

#include <string>

struct XlsxLibrary {
    decltype(&::workbook_new_opt) workbook_new_opt;
    decltype(&::workbook_add_format) workbook_add_format;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet;
    decltype(&::workbook_close) workbook_close;
    decltype(&::format_set_bold) format_set_bold;
    decltype(&::format_set_num_format) format_set_num_format;
    decltype(&::worksheet_set_column) worksheet_set_column;
    decltype(&::worksheet_write_string) worksheet_write_string;
    decltype(&::worksheet_write_number) worksheet_write_number;
    decltype(&::worksheet_write_formula_num) worksheet_write_formula_num;
    decltype(&::worksheet_freeze_panes) worksheet_freeze_panes;
    decltype(&::lxw_strerror) lxw_strerror;
};

// The library, loaded once; null with why when it cannot be (not
// installed, or without one of the functions).
const XlsxLibrary* xlsx_library(std::string& why);
