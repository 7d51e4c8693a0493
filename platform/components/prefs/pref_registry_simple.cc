/*
 * Turns typed defaults into base::Value and hands them to RegisterPreference(), which does the
 * checking and storing. The type of the value built here becomes the type of the preference, so
 * the choice of method decides which getters and setters of the service will accept it.
 */
#include "components/prefs/pref_registry_simple.h"

#include <string>
#include <utility>

PrefRegistrySimple::PrefRegistrySimple() = default;

PrefRegistrySimple::~PrefRegistrySimple() = default;

void PrefRegistrySimple::RegisterBooleanPref(std::string_view path,
                                             bool default_value,
                                             uint32_t flags) {
  RegisterPreference(path, base::Value(default_value), flags);
}

void PrefRegistrySimple::RegisterIntegerPref(std::string_view path,
                                             int default_value,
                                             uint32_t flags) {
  RegisterPreference(path, base::Value(default_value), flags);
}

// The parameter makes the value a double even when the caller passes 1, so the preference gets the
// double type and not the integer one.
void PrefRegistrySimple::RegisterDoublePref(std::string_view path,
                                            double default_value,
                                            uint32_t flags) {
  RegisterPreference(path, base::Value(default_value), flags);
}

void PrefRegistrySimple::RegisterStringPref(std::string_view path,
                                            std::string_view default_value,
                                            uint32_t flags) {
  // The view is copied into a string, so the caller's text need not outlive the call.
  RegisterPreference(path, base::Value(std::string(default_value)), flags);
}

void PrefRegistrySimple::RegisterFilePathPref(
    std::string_view path,
    const base::FilePath& default_value,
    uint32_t flags) {
  // Registered with the string type: the service reads it back with GetFilePath(), and GetString()
  // works on it too.
  RegisterPreference(path, base::Value(default_value.value()), flags);
}

void PrefRegistrySimple::RegisterListPref(std::string_view path,
                                          uint32_t flags) {
  // Even an empty list carries its type, which is what the registration needs.
  RegisterPreference(path, base::Value(base::Value::List()), flags);
}

void PrefRegistrySimple::RegisterListPref(std::string_view path,
                                          base::Value::List default_value,
                                          uint32_t flags) {
  // The list is taken by value and moved on, so a caller that passes a temporary pays for no deep
  // copy.
  RegisterPreference(path, base::Value(std::move(default_value)), flags);
}

void PrefRegistrySimple::RegisterDictionaryPref(std::string_view path,
                                                uint32_t flags) {
  // As with lists, the empty dictionary is there to fix the type.
  RegisterPreference(path, base::Value(base::Value::Dict()), flags);
}

void PrefRegistrySimple::RegisterDictionaryPref(std::string_view path,
                                                base::Value::Dict default_value,
                                                uint32_t flags) {
  RegisterPreference(path, base::Value(std::move(default_value)), flags);
}
