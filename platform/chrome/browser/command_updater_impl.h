// Mirrors the platform's CommandUpdaterImpl: keeps each supported command's
// enabled state and hands enabled commands to its delegate. A command nobody
// has updated is unsupported and disabled.
#ifndef CHROME_BROWSER_COMMAND_UPDATER_IMPL_H_
#define CHROME_BROWSER_COMMAND_UPDATER_IMPL_H_

#include <map>

#include "base/memory/raw_ptr.h"
#include "chrome/browser/command_updater.h"

class CommandUpdaterDelegate;

class CommandUpdaterImpl : public CommandUpdater {
 public:
  // `delegate` is not owned and outlives the updater.
  explicit CommandUpdaterImpl(CommandUpdaterDelegate* delegate);
  CommandUpdaterImpl(const CommandUpdaterImpl&) = delete;
  CommandUpdaterImpl& operator=(const CommandUpdaterImpl&) = delete;
  ~CommandUpdaterImpl() override;

  // CommandUpdater:
  bool SupportsCommand(int id) const override;
  bool IsCommandEnabled(int id) const override;
  bool ExecuteCommand(int id) override;
  void UpdateCommandEnabled(int id, bool state) override;

 private:
  const raw_ptr<CommandUpdaterDelegate> delegate_;
  std::map<int, bool> enabled_;
};

#endif  // CHROME_BROWSER_COMMAND_UPDATER_IMPL_H_
