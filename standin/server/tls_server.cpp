#include "standin/server/tls_server.h"

#include <httplib.h>

#include <atomic>
#include <fstream>
#include <future>
#include <list>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "standin/server/authority.h"
#include "standin/server/exchange.h"

namespace standin {
namespace {

// A client keeps a connection open for each host name, which would soon use up a fixed pool.
class ThreadPerConnection final : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> serve) override {
    threads_.remove_if([](const std::future<void>& thread) {
      return thread.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    threads_.push_back(std::async(std::launch::async, std::move(serve)));
  }
  void shutdown() override { threads_.clear(); }

 private:
  std::list<std::future<void>> threads_;
};

class TlsStream final : public httplib::Stream {
 public:
  TlsStream(SSL_CTX* context, socket_t socket) : ssl_(SSL_new(context)), socket_(socket) {}

  bool Accept() { return ssl_ && SSL_set_fd(ssl_.get(), socket_) && SSL_accept(ssl_.get()) == 1; }

  bool is_readable() const override { return true; }
  bool is_writable() const override { return true; }
  ssize_t read(char* buffer, std::size_t size) override {
    std::size_t count = 0;
    return SSL_read_ex(ssl_.get(), buffer, size, &count) ? static_cast<ssize_t>(count) : -1;
  }
  ssize_t write(const char* bytes, std::size_t size) override {
    std::size_t count = 0;
    return SSL_write_ex(ssl_.get(), bytes, size, &count) ? static_cast<ssize_t>(count) : -1;
  }
  void get_remote_ip_and_port(std::string&, int&) const override {}
  void get_local_ip_and_port(std::string&, int&) const override {}
  socket_t socket() const override { return socket_; }

 private:
  OpenSslPtr<SSL, SSL_free> ssl_;
  socket_t socket_;
};

void WriteWhole(const std::filesystem::path& path, const std::string& text) {
  const std::filesystem::path draft = path.string() + ".new";
  if (!(std::ofstream(draft, std::ios::binary) << text << std::flush)) {
    throw std::runtime_error("cannot write " + draft.string());
  }
  rename(draft, path);
}

}  // namespace

// Runs its connections itself, because httplib::SSLServer cannot stop while one of them is idle.
class TlsServer::Listener final : public httplib::Server {
 public:
  explicit Listener(http::Handler handler) {
    if (!context_) throw std::runtime_error("cannot set up TLS");
    SSL_CTX_set_cert_cb(
        context_.get(),
        [](SSL* connection, void* authority) -> int {
          return static_cast<const Authority*>(authority)->Certify(connection);
        },
        &authority);
    Route([this, handler = std::move(handler)](const http::Request& request) {
      const std::lock_guard lock(handler_mutex_);
      return handler(request);
    });
    set_tcp_nodelay(true);
    set_read_timeout(kIdleTimeout);
    set_write_timeout(kIdleTimeout);
    new_task_queue = [] { return std::make_unique<ThreadPerConnection>().release(); };

    port = bind_to_any_port("127.0.0.1");
    if (port < 0) throw std::runtime_error("cannot listen on a loopback port");
    thread_ = std::thread([this] { listen_after_bind(); });
    while (!is_running()) std::this_thread::yield();  // Until then, stop() would do nothing.
  }

  ~Listener() override {
    stop();
    {
      const std::lock_guard lock(sockets_mutex_);
      stopping_ = true;
      for (const socket_t socket : sockets_) ::shutdown(socket, SHUT_RDWR);
    }
    thread_.join();
  }

  Authority authority;
  int port = 0;
  std::atomic<int> connections_accepted = 0;

 private:
  static constexpr std::chrono::minutes kIdleTimeout{10};

  void Route(const http::Handler& handler) {
    const Handler without_body = [handler](const auto& request, auto& response) {
      Exchange(handler, request, nullptr, response);
    };
    const HandlerWithContentReader with_body = [handler](const auto& request, auto& response,
                                                         const auto& content) {
      Exchange(handler, request, &content, response);
    };
    Get("/", without_body).Options("/", without_body);
    Post("/", with_body).Put("/", with_body).Patch("/", with_body).Delete("/", with_body);
  }

  bool process_and_close_socket(socket_t socket) override {
    ++connections_accepted;
    std::unique_lock lock(sockets_mutex_);
    if (!stopping_) {
      sockets_.insert(socket);
      lock.unlock();
      Serve(socket);
      lock.lock();
      sockets_.erase(socket);
    }
    return ::close(socket) == 0;
  }

  void Serve(socket_t socket) {
    TlsStream stream(context_.get(), socket);
    bool closed = !stream.Accept();
    while (!closed && process_request(stream, false, closed, ShieldRequest)) {
    }
  }

  OpenSslPtr<SSL_CTX, SSL_CTX_free> context_{SSL_CTX_new(TLS_server_method())};
  std::mutex handler_mutex_;
  std::mutex sockets_mutex_;
  std::set<socket_t> sockets_;
  bool stopping_ = false;
  std::thread thread_;
};

TlsServer::TlsServer(http::Handler handler)
    : listener_(std::make_unique<Listener>(std::move(handler))) {}

TlsServer::~TlsServer() = default;

int TlsServer::port() const { return listener_->port; }

int TlsServer::connections_accepted() const { return listener_->connections_accepted; }

void TlsServer::Announce(const std::filesystem::path& folder) const {
  create_directories(folder);
  WriteWhole(folder / "ca.pem", listener_->authority.Pem());
  WriteWhole(folder / "port", std::to_string(port()) + "\n");
}

}  // namespace standin
