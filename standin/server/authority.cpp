#include "standin/server/authority.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <random>
#include <stdexcept>

namespace standin {
namespace {

constexpr long kDay = 24 * 60 * 60;

}  // namespace

Authority::Authority() : key_(EVP_EC_gen("P-256")), server_key_(EVP_EC_gen("P-256")) {
  certificate_ =
      Issue("Cirrolink sandbox authority", key_, NID_basic_constraints, "critical,CA:TRUE");
  if (!certificate_ || !server_key_) throw std::runtime_error("cannot make a certificate");
}

std::string Authority::Pem() const {
  const OpenSslPtr<BIO, BIO_free> memory(BIO_new(BIO_s_mem()));
  if (!memory || !PEM_write_bio_X509(memory.get(), certificate_.get())) {
    throw std::runtime_error("cannot write the certificate");
  }
  char* text = nullptr;
  const long size = BIO_get_mem_data(memory.get(), &text);
  return std::string(text, static_cast<std::size_t>(size));
}

bool Authority::Certify(SSL* connection) const noexcept {
  const char* asked = SSL_get_servername(connection, TLSEXT_NAMETYPE_host_name);
  const std::string host = asked ? asked : "localhost";
  if (host.find(',') != std::string::npos) return false;  // It would start another name.
  const Certificate certificate =
      Issue("Cirrolink sandbox", server_key_, NID_subject_alt_name, "DNS:" + host);
  return certificate && SSL_use_certificate(connection, certificate.get()) == 1 &&
         SSL_use_PrivateKey(connection, server_key_.get()) == 1;
}

// The first certificate that is issued is the authority's own. Null on failure.
Authority::Certificate Authority::Issue(const char* subject, const Key& key, int extension,
                                        const std::string& value) const {
  Certificate certificate(X509_new());
  X509* const made = certificate.get();
  const X509* const issuer = certificate_ ? certificate_.get() : made;
  const OpenSslPtr<X509_EXTENSION, X509_EXTENSION_free> purpose(
      X509V3_EXT_conf_nid(nullptr, nullptr, extension, value.c_str()));
  const bool complete =
      made && key && purpose && X509_set_version(made, X509_VERSION_3) &&
      ASN1_INTEGER_set_uint64(X509_get_serialNumber(made), std::random_device()() + 1ULL) &&
      X509_gmtime_adj(X509_getm_notBefore(made), -kDay) &&
      X509_gmtime_adj(X509_getm_notAfter(made), 365 * kDay) &&
      X509_NAME_add_entry_by_txt(X509_get_subject_name(made), "CN", MBSTRING_ASC,
                                 reinterpret_cast<const unsigned char*>(subject), -1, -1, 0) &&
      X509_set_issuer_name(made, X509_get_subject_name(issuer)) &&
      X509_set_pubkey(made, key.get()) && X509_add_ext(made, purpose.get(), -1) &&
      X509_sign(made, key_.get(), EVP_sha256());
  return complete ? std::move(certificate) : nullptr;
}

}  // namespace standin
