#include "alert_announcement.h"

namespace orvel {
namespace {

// The two phases of the time up; neutral grey and light yellow are the others.
bool InAlert(const FormFields& fields) {
    return fields.CorniceBackColor == kWhite || fields.CorniceBackColor == kRed;
}

}  // namespace

AlertChange AlertChangeBetween(const FormFields& shown, const FormFields& now) {
    if (InAlert(shown) == InAlert(now)) {
        return AlertChange::None;
    }
    return InAlert(now) ? AlertChange::Begins : AlertChange::Ends;
}

}  // namespace orvel
