# The cargo-management clients: appended to the description list of ../CMakeLists.txt.
list(APPEND SOAP_DESCRIPTIONS
  cargo/arrays.types
  cargo/cte.types
  cargo/embarcador_carga.types
  cargo/embarcador_carga_montagem_carga.types
  cargo/embarcador_configuracao_contabil.types
  cargo/embarcador_cte.types
  cargo/embarcador_documentos.types
  cargo/embarcador_enumeradores.types
  cargo/embarcador_escrituracao.types
  cargo/embarcador_filial.types
  cargo/embarcador_financeiro.types
  cargo/embarcador_frete.types
  cargo/embarcador_frota.types
  cargo/embarcador_icms.types
  cargo/embarcador_iss.types
  cargo/embarcador_localidade.types
  cargo/embarcador_logistica.types
  cargo/embarcador_nfe.types
  cargo/embarcador_pedido.types
  cargo/embarcador_pessoas.types
  cargo/embarcador_produtos.types
  cargo/embarcador_usuarios.types
  cargo/enumerador.types
  cargo/enumeradores.types
  cargo/mdfe.types
  cargo/message.types
  cargo/objetos_de_valor.types
  cargo/results.types
  cargo/web_service.types
  cargo/web_service_carga.types
  cargo/web_service_carga_agrupamento.types
  cargo/web_service_carga_cancelamento.types
  cargo/web_service_carga_resumo.types
  cargo/web_service_carregamento_encaixe_retira.types
  cargo/web_service_cte.types
  cargo/web_service_gestao_patio.types
  cargo/web_service_mdfe.types
  cargo/web_service_nfe.types
  cargo/web_service_ocorrencia.types
  cargo/web_service_pedido.types
  cargo/web_service_rest.types
  cargo/web_service_rest_orders.types
  cargo/WSCTe.unit
  cargo/WSCargas.unit
  cargo/WSMDFe.unit
  cargo/WSNFe.unit
)

# The tests of these clients live in tests/soap/cargo. The top-level loop only
# enters tests/soap, so they are declared from here, at the end of this
# directory (the generated schema folder and the soap library exist by then).
if(XARVO_BUILD_TESTS AND (NOT XARVO_TEST_MODULES OR "src/soap" IN_LIST XARVO_TEST_MODULES)
   AND EXISTS ${CMAKE_SOURCE_DIR}/tests/soap/cargo/tests.cmake)
  cmake_language(DEFER CALL include ${CMAKE_SOURCE_DIR}/tests/soap/cargo/tests.cmake)
endif()
