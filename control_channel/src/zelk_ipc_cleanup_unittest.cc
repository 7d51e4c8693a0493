// Ending the library is final for a process; ctest runs each test here in a
// process of its own.

#include <string>
#include <vector>

#include "control_channel/src/client.h"
#include "control_channel/src/test/recording_logger.h"
#include "control_channel/src/test/test_router_peer.h"
#include "control_channel/src/zmq_dealer.h"
#include "gtest/gtest.h"
#include "zelk_ipc.h"

namespace zelk::ipc {
namespace {

// Appends without a lock, so it suits a test whose statuses arrive on the thread that also reads
// the vector.
void RecordStatus(int32_t status, void* user_data) {
  static_cast<std::vector<int32_t>*>(user_data)->push_back(status);
}

// The ended mark stays set for the life of the process, so a second test run in the same process
// is skipped instead of failing. The macro is an open if statement that the caller's semicolon
// completes.
#define SKIP_IF_ENDED()  \
  if (!shared_context()) \
  GTEST_SKIP() << "the library was already ended in this process"

TEST(ZelkIpcCleanupTest, EveryCreateAfterCleanupReturnsNull) {
  SKIP_IF_ENDED();
  zelk_ipc_client* handle = zelk_ipc_client_create(nullptr);
  ASSERT_NE(handle, nullptr);
  // The handle goes before the cleanup, which would otherwise wait for its socket to close.
  zelk_ipc_client_destroy(handle);
  zelk_ipc_cleanup();
  EXPECT_EQ(shared_context(), nullptr);
  EXPECT_EQ(zelk_ipc_client_create(nullptr), nullptr);
  // A filled-in config fails like a null one: the ended context is the cause, not the settings.
  const zelk_ipc_client_config config{"zelk_ipc_server_queue", 10};
  EXPECT_EQ(zelk_ipc_client_create(&config), nullptr);
  EXPECT_THROW(Client{ClientConfig{}}, std::exception);
  zelk_ipc_cleanup();  // a second cleanup is harmless
  EXPECT_EQ(zelk_ipc_client_create(nullptr), nullptr);
}

TEST(ZelkIpcCleanupTest, FailedConnectReportsConnectingThenFailed) {
  SKIP_IF_ENDED();
  const std::string name = test::UnusedServerNameForTesting();
  const zelk_ipc_client_config config{name.c_str(), 100};
  zelk_ipc_client* handle = zelk_ipc_client_create(&config);
  ASSERT_NE(handle, nullptr);
  std::vector<int32_t> statuses;
  zelk_ipc_client_set_status_callback(handle, RecordStatus, &statuses);

  // The second client is built directly because the flat config has no field for a logger. Both
  // clients must exist before the shutdown below, since a socket cannot be made on a context that
  // was shut down.
  auto logger = std::make_shared<test::RecordingLogger>();
  ClientConfig client_config;
  client_config.server_name = name;
  client_config.logger = logger;
  auto client = std::make_unique<Client>(client_config);

  // A context that was shut down refuses every socket operation.
  shared_context()->shutdown();
  EXPECT_EQ(zelk_ipc_client_connect(handle, "hello"), ZELK_IPC_ERROR_CONNECT);
  EXPECT_EQ(statuses, (std::vector<int32_t>{1, 3}));
  // The handle stays usable: connect may be tried again, destroy still works.
  EXPECT_EQ(zelk_ipc_client_connect(handle, "hello"), ZELK_IPC_ERROR_CONNECT);
  EXPECT_EQ(zelk_ipc_client_send(handle, "x"), ZELK_IPC_ERROR_SEND);
  zelk_ipc_client_destroy(handle);
  // Two failed connects add 1 and 3 apiece, and the disconnect inside destroy adds the 0.
  EXPECT_EQ(statuses, (std::vector<int32_t>{1, 3, 1, 3, 0}));

  EXPECT_FALSE(client->connect("hello"));
  EXPECT_EQ(client->GetStatusForTesting(), ConnectionStatus::FAILED);
  // The failed connect leaves no identity behind, which is why the log texts below have a gap
  // where it would stand.
  EXPECT_EQ(client->GetIdentityForTesting(), "");
  EXPECT_TRUE(logger->Has(LogLevel::LOG_ERROR,
                          "Failed to connect (IpcException): Failed to connect "
                          "DEALER to endpoint"));
  client->disconnect();
  EXPECT_TRUE(logger->Has(LogLevel::LOG_INFO, "Disconnecting client ..."));
  EXPECT_TRUE(logger->Has(LogLevel::LOG_INFO, "Client  disconnected"));
  EXPECT_EQ(client->GetStatusForTesting(), ConnectionStatus::DISCONNECTED);
  // The client is gone before the cleanup, so no socket of its own can hold up the closing of the
  // context.
  client.reset();

  zelk_ipc_cleanup();
  EXPECT_EQ(zelk_ipc_client_create(nullptr), nullptr);
}

}  // namespace
}  // namespace zelk::ipc
