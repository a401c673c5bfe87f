# The ball store opened on its own by a returning player: buying a ball with exactly its price, a three-video
# ball unlocked on the third video, and on the first in the one-video test group (run.sh holds fixture and checks).
foreach(store_case buy videos one-video)
  add_test(NAME app.flow_store_${store_case}
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/flows/store/run.sh $<TARGET_FILE:pawbeat>
            ${CMAKE_CURRENT_BINARY_DIR}/flows/store-${store_case} ${store_case})
  set_tests_properties(app.flow_store_${store_case} PROPERTIES FAIL_REGULAR_EXPRESSION "\\[error\\]" TIMEOUT 120)
endforeach()
