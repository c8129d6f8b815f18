// Temporary changes to the library's globals (button_style around a legend,
// a clrtab entry lent for a call, fatalon off for a call): the old value
// comes back when the scope ends, on every path out of it.
#pragma once

template <typename T>
class Lend {
public:
    Lend(T& place, T value) : place_(place), saved_(place) { place_ = value; }
    ~Lend() { place_ = saved_; }
    Lend(const Lend&) = delete;
    Lend& operator=(const Lend&) = delete;

private:
    T& place_;
    T saved_;
};
