#pragma once

// Qt connects to the display while the application object is made. When it cannot, it says so in
// three messages and aborts with a core dump. While a guard is on, what Qt says is held back;
// should Qt give up then because the display cannot be reached, the program ends with the one line
// that says so, and status 1. Otherwise what was held back is passed on, in order, when the guard
// ends.

namespace orvel {

class DisplayFailureGuard {
  public:
    DisplayFailureGuard();
    // Ends the guard if End() has not.
    ~DisplayFailureGuard();
    DisplayFailureGuard(const DisplayFailureGuard&) = delete;
    DisplayFailureGuard& operator=(const DisplayFailureGuard&) = delete;

    // Puts the message handler back and passes on what was held back.
    void End();

  private:
    bool on_ = true;
};

}  // namespace orvel
