#pragma once

// The tone's own thread: plays what is posted to the mailbox through the sound server's sample
// cache, with no call that waits for the server, until the mailbox is closed.

namespace orvel {

class ToneMailbox;

// Connects when a tone is asked for, uploads the tone once per connection and plays it from the
// server's cache; disconnects once no tone has been asked for a few seconds. A tone that has not
// started by the time it would have ended is dropped, and standard error says so once until a tone
// plays again. Without a sound server (or its library) the alert is silent, said once per process.
void RunTonePlayer(ToneMailbox& mailbox);

}  // namespace orvel
