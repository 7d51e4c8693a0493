/*
 * Keeps one map from command id to enabled state: presence means supported, the value means
 * enabled.
 */
#include "chrome/browser/command_updater_impl.h"

#include "chrome/browser/command_updater_delegate.h"

CommandUpdaterImpl::CommandUpdaterImpl(CommandUpdaterDelegate* delegate)
    : delegate_(delegate) {}

CommandUpdaterImpl::~CommandUpdaterImpl() = default;

bool CommandUpdaterImpl::SupportsCommand(int id) const {
  return enabled_.contains(id);
}

bool CommandUpdaterImpl::IsCommandEnabled(int id) const {
  auto it = enabled_.find(id);
  // Uses find rather than operator[], so asking about an unknown id does not make it supported.
  return it != enabled_.end() && it->second;
}

bool CommandUpdaterImpl::ExecuteCommand(int id) {
  if (!IsCommandEnabled(id)) {
    return false;
  }
  delegate_->ExecuteCommandWithDisposition(id);
  return true;
}

void CommandUpdaterImpl::UpdateCommandEnabled(int id, bool state) {
  // Adds or overwrites; a command set to false stays supported.
  enabled_[id] = state;
}
