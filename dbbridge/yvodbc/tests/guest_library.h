// How the warehouse side opens the guest library: with dlopen, as the
// warehouse program opens the print engine.
#pragma once

#include "drodbc_guest.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace yvodbc::testing {

// The guest opened with dlopen, as the warehouse program opens the print
// engine; it stays loaded until the process ends.
class GuestLibrary {
public:
    GuestLibrary()
    {
        handle_ = dlopen(DRODBC_GUEST_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) throw std::runtime_error(dlerror());
        connect = bind<decltype(&guestConnect)>("guestConnect");
        execute = bind<decltype(&guestExecute)>("guestExecute");
        error = bind<decltype(&guestError)>("guestError");
        disconnect = bind<decltype(&guestDisconnect)>("guestDisconnect");
        disconnectAddress = bind<decltype(&guestDisconnectAddress)>("guestDisconnectAddress");
    }
    std::string lastError() const
    {
        char buffer[256] = {0};
        return error(buffer);
    }

    decltype(&guestConnect) connect;
    decltype(&guestExecute) execute;
    decltype(&guestError) error;
    decltype(&guestDisconnect) disconnect;
    decltype(&guestDisconnectAddress) disconnectAddress;

private:
    template <class F>
    F bind(const char* name)
    {
        void* f = dlsym(handle_, name);
        if (!f) throw std::runtime_error(std::string("no ") + name + " in the guest library");
        return reinterpret_cast<F>(f);
    }
    void* handle_ = nullptr;
};

}  // namespace yvodbc::testing
