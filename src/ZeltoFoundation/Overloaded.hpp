#pragma once

namespace zelto {

// One callable of several lambdas, for `std::visit` over a variant's cases.
template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

// Spelled out for clang 14, which does not deduce aggregate templates by itself.
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace zelto
