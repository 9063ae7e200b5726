#pragma once
// The one way to substitute a service for a while (a test's fake, a test's real module): the
// object is installed while the scope lives and what was installed before comes back, not the
// default, so scopes nest (a fixture's fake under a test's own). The interface's accessor pair
// is named once, where the scope is declared:
//     ScopedService<Video> mInstalled{this, video, setVideo};

template <class S>
class ScopedService {
public:
    using Current = S& (*)();
    using Install = void (*)(S*);

    ScopedService(S* service, Current current, Install install) : mPrevious(&current()), mInstall(install)
    {
        install(service);
    }
    ~ScopedService() { mInstall(mPrevious); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

    // What was installed before, for a substitute that passes the questions it leaves on.
    S& previous() const { return *mPrevious; }

private:
    S* mPrevious;
    Install mInstall;
};
