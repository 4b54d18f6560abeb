#pragma once
// LCoInit: COM initialised on the calling thread for the holder's lifetime.
// The constructor calls CoInitialize(null); a thread already in another
// apartment (RPC_E_CHANGED_MODE) keeps it and is not uninitialised. Every
// other answer, failures included, is undone by the destructor's
// CoUninitialize, as CoInitialize asks.
class LCoInit
{
public:
    LCoInit();
    ~LCoInit();
    LCoInit(const LCoInit&) = delete;
    LCoInit& operator=(const LCoInit&) = delete;

    bool IsInitialised() const { return initialised_; }

private:
    bool initialised_ = false;
};
