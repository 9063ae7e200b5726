#pragma once
// The signals that end the unit as closing its panel does (exit code 0): SIGTERM, SIGINT and
// SIGHUP, the last when the terminal or the ssh session that started the unit has gone. (SIGPIPE
// is ignored by the program as a whole: a write to a gone reader fails where it is made.)
//
// The handlers only write a byte to a pipe (async-signal-safe); the host's pump takes it. They are
// installed by open and the ones found before are put back by close, so one set may be open at a
// time.

namespace platform {

class StopSignals {
public:
    StopSignals() = default;
    ~StopSignals() { close(); }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // False when the pipe or the handlers cannot be had, or another set is open.
    bool open();
    void close();
    bool isOpen() const { return mOpen; }
    // Takes what the handlers wrote: the first stop signal since open, 0 while none has come.
    int take();
    // Waits at most timeoutMs for a signal; sleeps the time while closed.
    void wait(int timeoutMs);

private:
    bool mOpen = false;
    int mSignal = 0;
};

}  // namespace platform
