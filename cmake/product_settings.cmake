# Values the product takes as build settings, with safe defaults, written into a generated header
# (zelk/buildflags/product_settings.h in the build tree) that the product's code includes.
# Nothing secret is committed here: a setting that must stay private is given on the command line
# (cmake -DZELK_...=...) or generated at configure time.

# The secure-access service's own domains: browsing to them (and below them) stays possible while
# the user is not connected, so the sign-in to the service works. Placeholders by default.
set(ZELK_SERVICE_DOMAIN_1 "zelkware.com" CACHE STRING "First domain of the secure-access service")
set(ZELK_SERVICE_DOMAIN_2 "zelkware.net" CACHE STRING "Second domain of the secure-access service")

# A domain goes into a C++ string literal and is matched against canonical hosts, so only a plain
# lower-case host name is accepted: labels of letters, digits and hyphens, joined by dots.
foreach(_setting ZELK_SERVICE_DOMAIN_1 ZELK_SERVICE_DOMAIN_2)
  if(NOT "${${_setting}}" MATCHES "^[a-z0-9]([a-z0-9-]*[a-z0-9])?(\\.[a-z0-9]([a-z0-9-]*[a-z0-9])?)*$")
    message(FATAL_ERROR
      "${_setting} must be a lower-case host name (letters, digits, hyphens and dots), "
      "not \"${${_setting}}\"")
  endif()
endforeach()

# The maker's support page, which every help entry point opens while a profile has a configuration.
# It goes into a C++ string literal and is opened as it stands, so only an https URL of a plain host
# name, with an optional path and query of URL-safe characters, is accepted.
set(ZELK_SUPPORT_PAGE_URL "https://support.zelkware.com/" CACHE STRING "The maker's support page (https)")
if(NOT "${ZELK_SUPPORT_PAGE_URL}" MATCHES "^https://[a-z0-9]([a-z0-9-]*[a-z0-9])?(\\.[a-z0-9]([a-z0-9-]*[a-z0-9])?)*(/[A-Za-z0-9._~!$&'()*+,;=:@%/?-]*)?$")
  message(FATAL_ERROR
    "ZELK_SUPPORT_PAGE_URL must be an https URL of a lower-case host name, not \"${ZELK_SUPPORT_PAGE_URL}\"")
endif()

# The maker's root certificate authority (DER), compiled into the built-in root store. Only the
# public certificate is committed; its private key is kept by the maker and never enters the tree.
set(ZELK_ROOT_CERTIFICATE "${PROJECT_SOURCE_DIR}/zelk/resources/certificates/zelkware_root_ca.der"
    CACHE FILEPATH "The maker's root certificate (DER) for the built-in root store")
if(NOT EXISTS "${ZELK_ROOT_CERTIFICATE}" OR IS_DIRECTORY "${ZELK_ROOT_CERTIFICATE}")
  message(FATAL_ERROR "ZELK_ROOT_CERTIFICATE must name a DER certificate file, not \"${ZELK_ROOT_CERTIFICATE}\"")
endif()
# The path goes into a C++ string literal.
if(ZELK_ROOT_CERTIFICATE MATCHES "[\"\\\\\n]")
  message(FATAL_ERROR "ZELK_ROOT_CERTIFICATE must not hold quotes, backslashes or line breaks")
endif()
file(READ "${ZELK_ROOT_CERTIFICATE}" _zelk_root_hex HEX)
# A DER certificate is one SEQUENCE (0x30) with a long-form length; anything else (PEM text, an
# empty file) is refused here rather than by the root store at run time.
if(NOT _zelk_root_hex MATCHES "^308[1-4]")
  message(FATAL_ERROR "ZELK_ROOT_CERTIFICATE is not a DER certificate: ${ZELK_ROOT_CERTIFICATE}")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," ZELK_ROOT_CERTIFICATE_DER_BYTES "${_zelk_root_hex}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ZELK_ROOT_CERTIFICATE}")

# The system's installation log that the support archive copies as "install.log". A build may point
# it elsewhere (a test fixture, another system's log). It goes into a C++ string literal, so it must
# be an absolute path without quotes, backslashes or line breaks.
set(ZELK_INSTALL_LOG_PATH "/var/log/install.log" CACHE STRING
    "The installation log that the support archive copies")
if(NOT ZELK_INSTALL_LOG_PATH MATCHES "^/" OR ZELK_INSTALL_LOG_PATH MATCHES "[\"\\\\\n]")
  message(FATAL_ERROR
    "ZELK_INSTALL_LOG_PATH must be an absolute path without quotes, backslashes or line breaks, "
    "not \"${ZELK_INSTALL_LOG_PATH}\"")
endif()

set(ZELK_PRODUCT_SETTINGS_DIR ${CMAKE_BINARY_DIR}/gen)
configure_file(${CMAKE_CURRENT_LIST_DIR}/product_settings.h.in
               ${ZELK_PRODUCT_SETTINGS_DIR}/zelk/buildflags/product_settings.h @ONLY)

add_library(zelk_product_settings INTERFACE)
target_include_directories(zelk_product_settings INTERFACE ${ZELK_PRODUCT_SETTINGS_DIR})

# The developer-tools password's base text (exactly 39 bytes of printable ASCII) and its one-byte
# mask (1 to 255). Give them with -D; otherwise they are generated at random once, into this build's
# cache, so no password is ever committed. Neither is printed: the generated header holds only the
# masked pieces, in a target of its own that only the password check links.
include(${CMAKE_CURRENT_LIST_DIR}/devtools_password.cmake)
if(NOT DEFINED ZELK_DEVTOOLS_PASSWORD_BASE OR NOT DEFINED ZELK_DEVTOOLS_PASSWORD_MASK)
  zelk_devtools_password_generate(_zelk_generated_base _zelk_generated_mask)
  if(NOT DEFINED ZELK_DEVTOOLS_PASSWORD_BASE)
    set(ZELK_DEVTOOLS_PASSWORD_BASE "${_zelk_generated_base}" CACHE STRING
        "Base text of the developer-tools password (39 bytes of printable ASCII)")
  endif()
  if(NOT DEFINED ZELK_DEVTOOLS_PASSWORD_MASK)
    set(ZELK_DEVTOOLS_PASSWORD_MASK "${_zelk_generated_mask}" CACHE STRING
        "Mask of the developer-tools password's base text (1 to 255)")
  endif()
  unset(_zelk_generated_base)
  unset(_zelk_generated_mask)
endif()
mark_as_advanced(ZELK_DEVTOOLS_PASSWORD_BASE ZELK_DEVTOOLS_PASSWORD_MASK)

# zelk_write_devtools_password_header(<base> <mask> <namespace> <header path>)
function(zelk_write_devtools_password_header base mask namespace header)
  zelk_devtools_password_pieces("${base}" "${mask}" ZELK_DEVTOOLS_PASSWORD_PIECES)
  set(ZELK_DEVTOOLS_PASSWORD_MASK_VALUE ${mask})
  set(ZELK_DEVTOOLS_PASSWORD_NAMESPACE ${namespace})
  string(MAKE_C_IDENTIFIER "${namespace}" _guard)
  string(TOUPPER "ZELK_DEVTOOLS_PASSWORD_BASE_${_guard}_H_" ZELK_DEVTOOLS_PASSWORD_GUARD)
  configure_file(${ZELK_PRODUCT_SETTINGS_TEMPLATES}/devtools_password_base.h.in ${header} @ONLY)
endfunction()

set(ZELK_PRODUCT_SETTINGS_TEMPLATES ${CMAKE_CURRENT_LIST_DIR})
zelk_write_devtools_password_header("${ZELK_DEVTOOLS_PASSWORD_BASE}" "${ZELK_DEVTOOLS_PASSWORD_MASK}"
  zelk ${ZELK_PRODUCT_SETTINGS_DIR}/devtools_password/zelk/buildflags/devtools_password_base.h)
add_library(zelk_devtools_password_settings INTERFACE)
target_include_directories(zelk_devtools_password_settings INTERFACE
  ${ZELK_PRODUCT_SETTINGS_DIR}/devtools_password)
