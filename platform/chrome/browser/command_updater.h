// Mirrors the platform's CommandUpdater: the enabled state of a set of
// commands, and carrying one out. Left out: command observers and the
// disposition-taking variant of ExecuteCommand.
#ifndef CHROME_BROWSER_COMMAND_UPDATER_H_
#define CHROME_BROWSER_COMMAND_UPDATER_H_

class CommandUpdater {
 public:
  virtual ~CommandUpdater() = default;

  // Whether `id` is known to the updater at all.
  virtual bool SupportsCommand(int id) const = 0;
  // False for a command the updater does not support.
  virtual bool IsCommandEnabled(int id) const = 0;
  // Carries out `id` when it is supported and enabled; true when it was.
  virtual bool ExecuteCommand(int id) = 0;
  // Makes `id` supported, with this state.
  virtual void UpdateCommandEnabled(int id, bool state) = 0;
};

#endif  // CHROME_BROWSER_COMMAND_UPDATER_H_
