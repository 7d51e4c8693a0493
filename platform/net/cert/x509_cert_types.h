// Mirrors the platform's net/cert/x509_cert_types.h: a certificate's subject
// or issuer name as its parsed attributes. Left out: street addresses, domain
// components and the display-name helper.
#ifndef NET_CERT_X509_CERT_TYPES_H_
#define NET_CERT_X509_CERT_TYPES_H_

#include <string>
#include <vector>

namespace net {

struct CertPrincipal {
  CertPrincipal();
  CertPrincipal(const CertPrincipal&);
  CertPrincipal& operator=(const CertPrincipal&);
  ~CertPrincipal();

  // The first value of each single-valued attribute, as UTF-8 (empty when the
  // name has none).
  std::string common_name;
  std::string locality_name;
  std::string state_or_province_name;
  std::string country_name;

  // Every value of the attribute, in the name's order, as UTF-8; a value keeps
  // any NUL or space it holds, so comparisons are byte for byte.
  std::vector<std::string> organization_names;
  std::vector<std::string> organization_unit_names;
};

}  // namespace net

#endif  // NET_CERT_X509_CERT_TYPES_H_
