<TITLE VALUE="Pop-ups">
Delivery <DATE NAME="due" VALUE="20240228" FORMAT="dd/mm/yyyy"/>
Amount <CALC NAME="amount" W="90" VALUE="0"/>
<LABEL NAME="status" W="230" VALUE="Tap a field to pick."/>
<LINK NAME="home" VALUE="Home" URL="?0"/>
