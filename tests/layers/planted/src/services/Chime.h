#pragma once
// A service interface: the lower modules ask top through it.
class Chime {
public:
    virtual ~Chime() = default;
    virtual int ring() { return 0; }
};
Chime& chime();
