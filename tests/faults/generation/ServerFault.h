#pragma once

#include <string>

#include "GenerationFault.h"
#include "support/TestServer.h"

namespace klonar::test {

// The databases of a fault test on the test harness's server (shared: it is never stopped
// here); with metadataThere the metadata database as well, so that a second process can
// read the project while a first one runs it.
class ServerFault : public GenerationFault {
 protected:
  explicit ServerFault(bool metadataThere = false) : metadataThere_(metadataThere) {}
  void SetUp() override {
    ASSERT_TRUE(TestServer::load(server_));
    build(Place{server_.host + "/" + std::to_string(server_.port) + ":", server_.dataFolder,
                server_.password, metadataThere_});
  }
  TestServer server_;

 private:
  bool metadataThere_;
};

}  // namespace klonar::test
