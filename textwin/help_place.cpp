#include "textwin/help_place.h"

namespace {

const char* place_now = "";
int field_now = -1;
HelpRunner runner_now = nullptr;

}  // namespace

const char* help_place() { return place_now; }

int help_place_field() { return field_now; }

HelpPlace::HelpPlace(const char* place) : outer_place(place_now), outer_field(field_now) {
    place_now = place ? place : "";
    field_now = -1;
}

HelpPlace::~HelpPlace() {
    place_now = outer_place;
    field_now = outer_field;
}

HelpField::HelpField(int field) : outer_field(field_now) { field_now = field; }

HelpField::~HelpField() { field_now = outer_field; }

void set_help_runner(HelpRunner runner) { runner_now = runner; }

HelpRunner help_runner() { return runner_now; }

void help_place_reset() {
    runner_now = nullptr;
    place_now = "";
    field_now = -1;
}
