#include "textwin/reset.h"

#include "textwin/colour_scheme.h"
#include "textwin/critical_error.h"
#include "textwin/dialogs.h"
#include "textwin/forms.h"
#include "textwin/help_place.h"
#include "textwin/input.h"
#include "textwin/video.h"
#include "textwin/windows.h"

void textwin_reset() {
    vidreset();
    colour_scheme_reset();
    wnreset();
    input_reset();
    pickmenu_reset();
    criterr_reset();
    help_place_reset();
    button_style = BUTTON_SHADOW;
    insert_mode = false;
}
