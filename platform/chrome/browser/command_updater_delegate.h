// Mirrors the platform's CommandUpdaterDelegate: what carries out a command
// that the updater found enabled.
#ifndef CHROME_BROWSER_COMMAND_UPDATER_DELEGATE_H_
#define CHROME_BROWSER_COMMAND_UPDATER_DELEGATE_H_

class CommandUpdaterDelegate {
 public:
  virtual void ExecuteCommandWithDisposition(int id) = 0;

 protected:
  virtual ~CommandUpdaterDelegate() = default;
};

#endif  // CHROME_BROWSER_COMMAND_UPDATER_DELEGATE_H_
