#pragma once

// The EWMH's atoms on one X connection, which xcb-ewmh's requests and replies take, interned all at
// once: one round trip for the lot.

#include <xcb/xcb_ewmh.h>

namespace orvel {

class EwmhConnection {
  public:
    explicit EwmhConnection(xcb_connection_t* connection);
    ~EwmhConnection();
    EwmhConnection(const EwmhConnection&) = delete;
    EwmhConnection& operator=(const EwmhConnection&) = delete;

    // Null where the atoms could not be had: only a connection broken meanwhile leaves them so.
    xcb_ewmh_connection_t* Get() { return ready_ ? &ewmh_ : nullptr; }

  private:
    xcb_ewmh_connection_t ewmh_{};
    bool ready_ = false;
};

}  // namespace orvel
