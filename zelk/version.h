// The product's own version, beside the platform's: the user agent's product
// token, the account report to the companion and the version display name it.
#ifndef ZELK_VERSION_H_
#define ZELK_VERSION_H_

namespace zelk {

inline constexpr char kZelkProductVersion[] = "1.1.0.50";

}  // namespace zelk

#endif  // ZELK_VERSION_H_
