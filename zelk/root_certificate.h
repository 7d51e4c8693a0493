// The maker's root certificate authority as the browser knows it: its DER is
// a build setting (ZELK_ROOT_CERTIFICATE, in
// zelk/buildflags/product_settings.h) compiled into the built-in root store,
// and the organisation it names exempts the chains whose root names it from the
// maximum-validity rule.
#ifndef ZELK_ROOT_CERTIFICATE_H_
#define ZELK_ROOT_CERTIFICATE_H_

namespace zelk {

// Compared byte for byte with each organisation name of a chain's root; it
// must equal the organisation in the root certificate's subject.
inline constexpr char kZelkRootOrganizationName[] = "Zelkware Ltd.";

}  // namespace zelk

#endif  // ZELK_ROOT_CERTIFICATE_H_
