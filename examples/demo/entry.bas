' The order page: Check shows what would be saved in a message box; Save submits the page, which
' the runtime validates first (a customer is required, the quantity must be a number).
sub check_Click()
  if #cust$ = "" then
    msgbox "Who orders?", 1, "Check"
    #cust.setfocus
    return
  end if
  if msgbox("Order " + #qty$ + " for " + #cust$ + "?", 3, "Check") then
    #status = "Checked: " + #qty$ + " for " + #cust$
  else
    #status = "Not checked yet."
  end if
endsub
